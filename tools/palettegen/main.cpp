// palettegen: draws the standard palettes and the support pictures into a program folder.
//   palettegen --data DATA_FOLDER --out PROGRAM_FOLDER [--stamp FILE] [--preview FILE.png]
#include "generator.h"
#include "preview.h"

#include "model/binaryio.h"
#include "platform/imagefiles.h"

#include <QGuiApplication>

#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    std::string data, out, stamp, preview;
    // Options are read in pairs, so a last argument with no value after it is never looked at, and
    // a repeated option keeps its last value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--data")
            data = argv[i + 1];
        else if (option == "--out")
            out = argv[i + 1];
        else if (option == "--stamp")
            stamp = argv[i + 1];
        else if (option == "--preview")
            preview = argv[i + 1];
        else {
            // Exit status 1 marks a command-line problem; status 2 marks a failure while writing.
            std::cerr << "palettegen: unknown option " << option << "\n";
            return 1;
        }
    }
    if (data.empty() || out.empty()) {
        std::cerr << "usage: palettegen --data DATA_FOLDER --out PROGRAM_FOLDER [--stamp FILE] [--preview FILE.png]\n";
        return 1;
    }
    // Text (the logos, the missing-graphic sign) needs fonts, and so a GUI application; no display.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The platform variable must be set before this constructor, which picks the platform plugin;
    // a value the caller already set is kept.
    QGuiApplication application(argc, argv);

    // A nonempty result stops the run here, before any preview or stamp is written.
    if (std::string error = tavelin::palettegen::generateProgramFolder(data, out); !error.empty()) {
        std::cerr << "palettegen: " << error << "\n";
        return 2;
    }
    if (!preview.empty()) {
        // The sample is drawn from the Palettes folder just written, so it can only follow a
        // successful generation.
        const QImage sample = tavelin::palettegen::drawSampleMap(std::filesystem::path(out) / "Palettes");
        if (std::string error = tavelin::writePicture(preview, sample, "PNG"); !error.empty()) {
            std::cerr << "palettegen: " << error << "\n";
            return 2;
        }
    }
    if (!stamp.empty()) {
        const std::string text = "palettes drawn\n";
        // The stamp is written last, so a run that fails at any earlier step leaves no new stamp.
        if (std::string error = tavelin::writeFileAtomically(stamp, tavelin::Bytes(text.begin(), text.end())); !error.empty()) {
            std::cerr << "palettegen: " << error << "\n";
            return 2;
        }
    }
    return 0;
}
