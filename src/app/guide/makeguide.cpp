// Writes the user's guide: the Markdown text of data/app/UsersGuide.md laid out as a PDF file.
// Runs at build time: makeguide IN.md OUT.pdf
// The line "{{shortcuts}}" of the text becomes the table of keyboard shortcuts, made from the table
// the designer's menu takes its shortcuts from.

#include "app/common/shortcuts.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QStringList>
#include <QTextDocument>

#include <cstdio>

namespace {

const QString ShortcutsLine = QStringLiteral("{{shortcuts}}");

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

}  // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: makeguide IN.md OUT.pdf\n");
        return 1;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "makeguide: cannot read %s\n", argv[1]);
        return 2;
    }
    QTextDocument document;
    document.setDefaultFont(QFont("Liberation Sans", 10));
    QString markdown = QString::fromUtf8(in.readAll());
    // Without the line the guide would lose its shortcut table unnoticed.
    const qsizetype at = markdown.indexOf("\n" + ShortcutsLine + "\n");
    if (at < 0) {
        std::fprintf(stderr, "makeguide: %s has no line {{shortcuts}} for the shortcut table\n", argv[1]);
        return 1;
    }
    markdown.replace(at + 1, ShortcutsLine.size(), shortcutTables());
    document.setMarkdown(markdown);

    const QString target = QString::fromLocal8Bit(argv[2]);
    const QString partial = target + ".part";
    {
        QPdfWriter writer(partial);
        writer.setTitle("Korvane Map User's Guide");
        writer.setCreator("Korvane Map");
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(20, 18, 20, 18), QPageLayout::Millimeter);
        writer.setResolution(300);
        document.print(&writer);
    }
    // The guide appears whole or not at all.
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        std::fprintf(stderr, "makeguide: cannot write %s\n", argv[2]);
        return 2;
    }
    return 0;
}
