#pragma once

// What a PDF says about itself, read with poppler-utils: its pages and their sizes (pdfinfo), the
// images placed on each page and their resolution (pdfimages -list), and a page rendered to a
// picture (pdftoppm) to see where things stand on it.

#include "support/runprocess.h"
#include "support/tempfolder.h"

#include <QImage>
#include <QRect>
#include <QSizeF>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace tavelin::test {

struct PdfImage {
    int page = 0;
    int width = 0;  // pixels
    int height = 0;
    int xPpi = 0;  // pixels per inch as placed on the page
    int yPpi = 0;
};

struct PdfFacts {
    bool read = false;
    std::vector<QSizeF> pages;  // in inches
    std::vector<PdfImage> images;

    std::vector<PdfImage> imagesOn(int page) const
    {
        std::vector<PdfImage> on;
        for (const PdfImage& image : images)
            if (image.page == page)
                on.push_back(image);
        return on;
    }

    // The map pictures: the images less the footer's logo (353 x 51 pixels, 177 x 26 at half
    // resolution), which the sheet holding the footer draws over its map with the hex lines and
    // text. `page` 0: of every page.
    std::vector<PdfImage> mapImages(int page = 0) const
    {
        std::vector<PdfImage> maps;
        for (const PdfImage& image : images) {
            const bool logo = (image.width == 353 && image.height == 51) || (image.width == 177 && image.height == 26);
            if (!logo && (page == 0 || image.page == page))
                maps.push_back(image);
        }
        return maps;
    }
};

inline PdfFacts pdfFacts(const std::filesystem::path& file)
{
    PdfFacts facts;
    const ProcessResult info = runProgram("pdfinfo", {"-f", "1", "-l", "100000", file.string()});
    if (info.status != 0)
        return facts;
    std::istringstream lines(info.out);
    for (std::string line; std::getline(lines, line);) {
        // "Page    1 size: 792 x 612 pts (letter)"
        double w = 0, h = 0;
        int page = 0;
        if (std::sscanf(line.c_str(), "Page %d size: %lf x %lf pts", &page, &w, &h) == 3)
            facts.pages.push_back(QSizeF(w / 72, h / 72));
    }
    const ProcessResult list = runProgram("pdfimages", {"-list", file.string()});
    if (list.status != 0)
        return facts;
    std::istringstream rows(list.out);
    for (std::string row; std::getline(rows, row);) {
        // "   1     0 image    1536  1258  rgb     3   8  jpeg   no         7  0   172   172  140K 2.5%"
        std::istringstream fields(row);
        PdfImage image;
        int number = 0, comp = 0, bpc = 0, object = 0, generation = 0;
        std::string type, colour, encoding, interpolate;
        if (fields >> image.page >> number >> type >> image.width >> image.height >> colour >> comp >> bpc >>
                encoding >> interpolate >> object >> generation >> image.xPpi >> image.yPpi &&
            type == "image")
            facts.images.push_back(image);
    }
    facts.read = true;
    return facts;
}

// A page of the PDF as a picture at `dpi` dots per inch (null when it cannot be rendered).
inline QImage pdfPagePicture(const std::filesystem::path& file, int page, int dpi)
{
    TempFolder scratch;
    const std::filesystem::path prefix = scratch.path() / "page";
    const std::string number = std::to_string(page);
    if (runProgram("pdftoppm", {"-png", "-r", std::to_string(dpi), "-f", number, "-l", number, "-singlefile",
                                file.string(), prefix.string()})
            .status != 0)
        return {};
    return QImage(QString::fromStdString(prefix.string() + ".png"));
}

// The text of a page as pdftotext reads it (empty when it cannot be read).
inline std::string pdfText(const std::filesystem::path& file, int page)
{
    const std::string number = std::to_string(page);
    const ProcessResult text = runProgram("pdftotext", {"-f", number, "-l", number, file.string(), "-"});
    return text.status == 0 ? text.out : std::string();
}

// A word of a page's text and where it stands, in inches from the paper's top-left corner.
struct PdfWord {
    std::string text;
    QRectF box;
};

// The words of a page as pdftotext finds them (empty when it cannot be read).
inline std::vector<PdfWord> pdfWords(const std::filesystem::path& file, int page)
{
    const std::string number = std::to_string(page);
    const ProcessResult text = runProgram("pdftotext", {"-bbox", "-f", number, "-l", number, file.string(), "-"});
    std::vector<PdfWord> words;
    if (text.status != 0)
        return words;
    std::istringstream lines(text.out);
    for (std::string line; std::getline(lines, line);) {
        // <word xMin="70.3" yMin="90.1" xMax="95.0" yMax="101.2">0808</word>
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        const std::size_t open = line.find('>'), close = line.rfind("</word>");
        if (std::sscanf(line.c_str(), " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &x0, &y0, &x1,
                        &y1) == 4 &&
            open != std::string::npos && close != std::string::npos && close > open)
            words.push_back({line.substr(open + 1, close - open - 1),
                             QRectF(QPointF(x0 / 72, y0 / 72), QPointF(x1 / 72, y1 / 72))});
    }
    return words;
}

// The image of a page as it is stored in the PDF (decoded), the first one on that page.
inline QImage pdfPageImage(const std::filesystem::path& file, int page)
{
    TempFolder scratch;
    const std::filesystem::path prefix = scratch.path() / "image";
    const std::string number = std::to_string(page);
    if (runProgram("pdfimages", {"-png", "-f", number, "-l", number, file.string(), prefix.string()}).status != 0)
        return {};
    return QImage(QString::fromStdString(prefix.string() + "-000.png"));
}

// The bounding box of the pixels that are not (nearly) white.
inline QRect inkBox(const QImage& picture)
{
    QRect box;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (qRed(line[x]) < 245 || qGreen(line[x]) < 245 || qBlue(line[x]) < 245)
                box = box.united(QRect(x, y, 1, 1));
    }
    return box;
}

// The mean difference per channel of two pictures of one size (255 when the sizes differ).
inline double meanDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 255;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col])) +
                   std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
    return sum / (3.0 * x.width() * x.height());
}

}  // namespace tavelin::test
