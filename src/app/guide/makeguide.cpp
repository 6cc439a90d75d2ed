// Writes the user's guide from the Markdown text of data/app/UsersGuide.md: a PDF file and the same
// guide as one HTML file with its pictures inside. Runs at build time:
//
//     makeguide IN.md OUT.pdf [PICTURES [OUT.html]]
//
// The line "{{shortcuts}}" of the text becomes the table of keyboard shortcuts, made from the table
// the designer's menu takes its shortcuts from. A picture `![...](NAME.png)` is read from the folder
// PICTURES (drawn by guideshots) and fitted to the width of the page.

#include "app/common/shortcuts.h"

#include <QBuffer>
#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextCharFormat>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QTextImageFormat>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

const QString ShortcutsLine = QStringLiteral("{{shortcuts}}");

// The guide is laid out in CSS pixels (96 a inch) and scaled onto the PDF's pages.
constexpr double LayoutDpi = 96.0;

QString markdownCell(QString text)
{
    return text.replace('|', QStringLiteral("\\|"));
}

// One small table per menu (then the map's clicks and the preview window's keys), in table order.
QString shortcutTables()
{
    QStringList groups;
    for (const tavelin::Shortcut& shortcut : tavelin::Shortcuts) {
        const QString group = QString::fromStdString(tavelin::shownCaption(shortcut.group));
        if (!groups.contains(group))
            groups.append(group);
    }
    QString text;
    for (const QString& group : groups) {
        text += "**" + group + "**\n\n| Keys | Command |\n|---|---|\n";
        for (const tavelin::Shortcut& shortcut : tavelin::Shortcuts)
            if (QString::fromStdString(tavelin::shownCaption(shortcut.group)) == group)
                text += "| " + markdownCell(tavelin::shownKeys(shortcut)) + " | " +
                        markdownCell(QString::fromStdString(tavelin::shownCaption(shortcut.caption))) + " |\n";
        text += "\n";
    }
    return text;
}

struct Pictures {
    std::map<QString, QByteArray> png;  // by the name the text uses
    QStringList missing;
};

// Reads every picture the text shows and sizes it to the text width and at most 0.42 of a page high
// (0.65 for a wide picture; never larger than drawn), so that it sits beside the text that explains it.
Pictures placePictures(QTextDocument& document, const QString& folder, QSizeF page)
{
    struct Placed {
        int position;
        int length;
        QTextImageFormat format;
    };
    std::vector<Placed> placed;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const QTextFragment fragment = it.fragment(); fragment.isValid() && fragment.charFormat().isImageFormat())
                placed.push_back({fragment.position(), fragment.length(), fragment.charFormat().toImageFormat()});

    Pictures pictures;
    // From the last picture back, so that a caption put in does not move the pictures before it.
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
        Placed& picture = *it;
        const QString name = picture.format.name();
        QFile file(folder + '/' + name);
        const QByteArray bytes = !folder.isEmpty() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        QImage image;
        if (bytes.isEmpty() || !image.loadFromData(bytes, "PNG")) {
            pictures.missing.append(name);
            continue;
        }
        pictures.png[name] = bytes;
        document.addResource(QTextDocument::ImageResource, QUrl(name), image);
        const double tallest = (image.height() > image.width() ? 0.42 : 0.65) * page.height();
        const double width = std::min({double(image.width()), page.width(), tallest * image.width() / image.height()});
        picture.format.setWidth(width);
        picture.format.setHeight(width * image.height() / image.width());
        QTextCursor cursor(&document);
        cursor.setPosition(picture.position);
        cursor.setPosition(picture.position + picture.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(picture.format);
        // The picture's text ("![text](name.png)") goes under it as its caption.
        const QString caption = picture.format.property(QTextFormat::ImageAltText).toString().simplified();
        if (!caption.isEmpty()) {
            cursor.setPosition(picture.position + picture.length);
            QTextBlockFormat below = cursor.blockFormat();
            below.setTopMargin(2);
            below.setBottomMargin(10);
            QTextCharFormat small;
            small.setFontItalic(true);
            small.setFontPointSize(8.5);
            small.setForeground(QColor(80, 80, 80));
            cursor.insertBlock(below, small);
            cursor.insertText(caption);
        }
    }
    std::reverse(pictures.missing.begin(), pictures.missing.end());
    return pictures;
}

// Tables drawn with thin grey rules and some room in their cells, not Qt's double black lines.
void styleTables(QTextDocument& document)
{
    const auto frames = document.rootFrame()->childFrames();
    for (QTextFrame* frame : frames) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        QTextTableFormat format = table->format();
        format.setBorder(0.5);
        format.setBorderBrush(QColor(150, 150, 150));
        format.setCellPadding(3);
        format.setCellSpacing(0);
        table->setFormat(format);
    }
}

// The chapters after the worked example (the first chapter) start on a page of their own.
void breakAfterExample(QTextDocument& document)
{
    int chapter = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() != 2 || ++chapter != 2)
            continue;
        QTextCursor cursor(block);
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.setBlockFormat(format);
        return;
    }
}

// Writes `bytes` to `target` whole or not at all.
bool writeWhole(const QString& target, const QByteArray& bytes)
{
    QSaveFile file(target);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// The same guide text gives the same PDF: the date Qt writes as the creation date becomes the one
// SOURCE_DATE_EPOCH gives (the reproducible-builds convention), or blanks without it. The entry
// keeps its length, so that the file's cross-reference offsets stay right.
bool stampCreationDate(const QString& pdf)
{
    QFile file(pdf);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    const QByteArray key = "/CreationDate (D:";
    const qsizetype start = bytes.indexOf(key);
    const qsizetype end = start < 0 ? -1 : bytes.indexOf(')', start);
    if (start < 0 || end < 0)
        return true;  // no date written: nothing to make the same
    QByteArray entry(end + 1 - start, ' ');
    bool ok = false;
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
    if (ok) {
        const QByteArray date =
            "/CreationDate (D:" + QDateTime::fromSecsSinceEpoch(epoch, Qt::UTC).toString("yyyyMMddHHmmss").toLatin1() + "Z)";
        if (date.size() <= entry.size())
            entry.replace(0, date.size(), date);
    }
    bytes.replace(start, entry.size(), entry);
    return file.seek(0) && file.write(bytes) == bytes.size();
}

bool writePdf(QTextDocument& document, const QString& target, const QPageLayout& page, double footerHeight)
{
    const QString partial = target + ".part";
    {
        QPdfWriter writer(partial);
        writer.setTitle("Korvane Map User's Guide");
        writer.setCreator("Korvane Map");
        writer.setPageLayout(page);
        writer.setResolution(300);
        QPainter painter(&writer);
        if (!painter.isActive())
            return false;
        // Screenshots stay sharp: pictures go into the PDF without JPEG compression.
        painter.setRenderHint(QPainter::LosslessImageRendering);
        const double scale = writer.resolution() / LayoutDpi;
        painter.scale(scale, scale);
        const QSizeF pageSize = document.pageSize();
        const int pages = document.pageCount();
        QFont footer("Liberation Sans");
        footer.setPixelSize(11);  // in layout pixels, whatever the PDF's resolution
        for (int n = 0; n < pages; ++n) {
            if (n > 0)
                writer.newPage();
            painter.save();
            painter.translate(0, -n * pageSize.height());
            // A picture that opens the next page starts right at this page's edge: its first row of
            // pixels stays off this page.
            document.drawContents(&painter, QRectF(0, n * pageSize.height(), pageSize.width(), pageSize.height() - 2));
            painter.restore();
            painter.setFont(footer);
            painter.setPen(Qt::darkGray);
            painter.drawText(QRectF(0, pageSize.height(), pageSize.width(), footerHeight),
                             Qt::AlignHCenter | Qt::AlignBottom,
                             QString("Korvane Map User's Guide  \u00b7  %1 / %2").arg(n + 1).arg(pages));
        }
    }
    if (!stampCreationDate(partial))
        return false;
    QFile::remove(target);
    return QFile::rename(partial, target);
}

// The guide as one HTML file: the same document, its pictures inside as data, with a few rules of
// style so that tables and pictures read well in a browser.
QByteArray guideHtml(const QTextDocument& document, const Pictures& pictures)
{
    QString html = document.toHtml();
    for (const auto& [name, png] : pictures.png)
        html.replace("src=\"" + name + "\"", "src=\"data:image/png;base64," + QString::fromLatin1(png.toBase64()) + "\"");
    const QString style = QStringLiteral(
        "<title>Korvane Map User's Guide</title>\n"
        "<style>body{max-width:46em;margin:1em auto;padding:0 1em;line-height:1.4}"
        "img{max-width:100%;height:auto;border:1px solid #bbb}"
        "table{border-collapse:collapse;margin:0.5em 0}td,th{border:1px solid #bbb;padding:2px 8px}"
        "code{background:#f2f2f2}</style>\n");
    html.replace("</head>", style + "</head>");
    return html.toUtf8();
}

}  // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: makeguide IN.md OUT.pdf [PICTURES [OUT.html]]\n");
        return 1;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "makeguide: cannot read %s\n", argv[1]);
        return 2;
    }
    QString markdown = QString::fromUtf8(in.readAll());
    // Without the line the guide would lose its shortcut table unnoticed.
    const qsizetype at = markdown.indexOf("\n" + ShortcutsLine + "\n");
    if (at < 0) {
        std::fprintf(stderr, "makeguide: %s has no line {{shortcuts}} for the shortcut table\n", argv[1]);
        return 1;
    }
    markdown.replace(at + 1, ShortcutsLine.size(), shortcutTables());

    const QPageLayout page(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 15, 20, 12),
                           QPageLayout::Millimeter);
    const QRectF paint = page.paintRect(QPageLayout::Inch);
    const double footerHeight = 0.3 * LayoutDpi;
    const QSizeF pageSize(paint.width() * LayoutDpi, paint.height() * LayoutDpi - footerHeight);

    QTextDocument document;
    document.setDefaultFont(QFont("Liberation Sans", 10));
    document.setMarkdown(markdown);
    document.setDocumentMargin(0);
    document.setPageSize(pageSize);
    const Pictures pictures = placePictures(document, argc >= 4 ? QString::fromLocal8Bit(argv[3]) : QString(),
                                            pageSize);
    if (!pictures.missing.isEmpty()) {
        std::fprintf(stderr, "makeguide: pictures not found in %s: %s\n", argc >= 4 ? argv[3] : "(no folder)",
                     qPrintable(pictures.missing.join(", ")));
        return 2;
    }
    breakAfterExample(document);
    styleTables(document);

    if (!writePdf(document, QString::fromLocal8Bit(argv[2]), page, footerHeight)) {
        std::fprintf(stderr, "makeguide: cannot write %s\n", argv[2]);
        return 2;
    }
    if (argc == 5 && !writeWhole(QString::fromLocal8Bit(argv[4]), guideHtml(document, pictures))) {
        std::fprintf(stderr, "makeguide: cannot write %s\n", argv[4]);
        return 2;
    }
    return 0;
}
