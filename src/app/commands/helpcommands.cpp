/*
 * Builds the Help menu's links from the settings' HelpLinks and carries out the Help commands
 * through the shell's prompts. webSiteUrl and supportMailUrl return an empty QUrl for configured
 * text that does not qualify, and open() then does nothing with it. The Tip of the Day window is
 * modeless and held in a QPointer: a second request raises the open window, and closing it writes
 * the tip settings to the ini file.
 */
#include "app/commands/helpcommands.h"

#include "app/dialogs/aboutdialog.h"
#include "app/common/designershell.h"
#include "app/common/designerstate.h"
#include "app/common/prompts.h"
#include "app/common/qtconvert.h"
#include "app/dialogs/shortcutsdialog.h"
#include "app/dialogs/tipofdaydialog.h"
#include "editing/editsession.h"
#include "model/filesystem.h"
#include "model/numbers.h"

#include <QRegularExpression>

namespace tavelin {

// With a page, the page replaces the last element of the site's path. For example, a site path
// /home/index.htm with page P gives /home/P, a path ending in "/" keeps the whole path, and an
// empty path becomes "/P". The site's query and fragment are dropped.
QUrl webSiteUrl(const HelpLinks& links, const std::string& page)
{
    const QString site = qs(trimmed(links.webSite));
    if (site.isEmpty())
        return {};
    // StrictMode makes malformed text invalid instead of repairing it, so the check below rejects
    // it.
    QUrl url(site, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty())
        return {};
    if (!page.empty()) {
        QString path = url.path();
        if (!path.endsWith('/'))
            path = path.left(path.lastIndexOf('/') + 1);  // the page lies beside the home page
        if (path.isEmpty())
            path = "/";
        url.setPath(path + qs(page));
        url.setQuery(QString());
        url.setFragment(QString());
    }
    return url;
}

QUrl supportMailUrl(const HelpLinks& links)
{
    // Surrounding spaces are trimmed first, so only the address itself has to match.
    const QString address = qs(trimmed(links.supportEmail));
    // One plain address: no second recipient, header or body can ride along.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}$"));
    if (!plain.match(address).hasMatch())
        return {};
    return QUrl("mailto:" + address);
}

void HelpCommands::open(const QUrl& url)
{
    m_shell.session().mapFocusLost();
    // An empty or invalid URL, as the link functions return for unusable settings, is skipped
    // without a message.
    if (url.isValid() && !url.isEmpty())
        m_shell.prompts().openUrl(url);
}

TipOfDayDialog* HelpCommands::tipsWindow() const
{
    return m_tips.data();
}

void HelpCommands::tipOfDay()
{
    // The menu item turns start-up tips back on before showing them. The ini file is written only
    // when the window closes.
    m_shell.state().ShowTips = true;
    m_shell.updateTipsItem();
    showTips();
}

void HelpCommands::showTips()
{
    if (m_tips && m_tips->isVisible()) {
        m_tips->raise();
        m_tips->activateWindow();
        return;
    }
    DesignerState& state = m_shell.state();
    auto* tips = new TipOfDayDialog(state.folders.app, state.ShowTips, m_shell.dialogParent());
    // Qt deletes the window when it closes, and the QPointer then reads null, which lets showTips
    // build a new one.
    tips->setAttribute(Qt::WA_DeleteOnClose);
    m_tips = tips;
    // Connected with the window as its context, so the handler goes away with the window. It
    // stores the window's checkbox and last tip number in the Main section and warns when the
    // write fails.
    QObject::connect(tips, &TipOfDayDialog::tipsClosed, tips, [this](bool showTips, int tipNumber) {
        m_tips.clear();  // the window is on its way out
        DesignerState& s = m_shell.state();
        s.ShowTips = showTips;
        m_shell.updateTipsItem();
        const std::vector<IniEntry> entries{{"Main", "TipOfDay", showTips ? "1" : "0"},
                                            {"Main", "TipOfDayNum", std::to_string(tipNumber)}};
        if (const std::string error = s.ini().writeTexts(entries); !error.empty())
            m_shell.prompts().showMessage(MessageIcon::Warning, "Settings Not Saved",
                                          "The tip settings could not be stored." + std::string(TwoLineBreaks) + error);
    });
    tips->show();
    // At start-up the main window was activated just before: the tips come to the front with the
    // keyboard, so that Escape and Enter close them.
    tips->raise();
    tips->activateWindow();
}

void HelpCommands::usersGuide()
{
    m_shell.session().mapFocusLost();
    Prompts& prompts = m_shell.prompts();
    const std::filesystem::path pdf = m_shell.state().folders.app / UsersGuideFile;
    const std::filesystem::path html = m_shell.state().folders.app / UsersGuideHtmlFile;
    const bool hasPdf = fileExists(pdf);
    const bool hasHtml = fileExists(html);
    if (!hasPdf && !hasHtml) {
        prompts.showMessage(MessageIcon::Information, "User's Guide",
                            "The user's guide " + pdf.string() + " was not found.");
        return;
    }
    // openUrl returning false means nothing opened the file, which leads to the next fallback.
    if (hasPdf && prompts.openUrl(QUrl::fromLocalFile(pathText(pdf))))
        return;
    // No PDF viewer: the same guide as a web page, in the desktop's browser.
    if (hasHtml && prompts.openUrl(QUrl::fromLocalFile(pathText(html))))
        return;
    // Nothing to show it with: the user learns where the guide is, and may have its folder opened.
    const std::string where = hasPdf && hasHtml ? pdf.string() + " and " + html.string()
                              : hasPdf          ? pdf.string()
                                                : html.string();
    const std::string kinds = hasPdf && hasHtml ? "PDF or HTML" : hasPdf ? "PDF" : "HTML";
    const Answer answer = prompts.ask(MessageIcon::Information, "User's Guide",
                                      "The user's guide is at " + where + "; no program to open " + kinds +
                                          " files was found." + TwoLineBreaks + "Open the folder that holds it?");
    // Both guides lie in the program folder, so pdf's parent is the folder of either one.
    if (answer == Answer::Yes && !prompts.openUrl(QUrl::fromLocalFile(pathText(pdf.parent_path()))))
        prompts.showMessage(MessageIcon::Information, "User's Guide",
                            "No program to open folders was found either. The user's guide is at " + where + ".");
}

void HelpCommands::keyboardShortcuts()
{
    m_shell.session().mapFocusLost();
    ShortcutsDialog dialog(m_shell.dialogParent());
    m_shell.prompts().exec(dialog);
}

void HelpCommands::webSite()
{
    open(webSiteUrl(m_shell.state().help));
}

void HelpCommands::checkUpdates()
{
    // webSiteUrl places the page beside the configured home page.
    open(webSiteUrl(m_shell.state().help, "ProgramUpdates.htm"));
}

void HelpCommands::graphicsSite()
{
    open(webSiteUrl(m_shell.state().help, "Vamor_Graphics.htm"));
}

void HelpCommands::email()
{
    open(supportMailUrl(m_shell.state().help));
}

void HelpCommands::about()
{
    m_shell.session().mapFocusLost();
    // The site is passed as text, which is empty when the setting gave no usable address.
    const QUrl site = webSiteUrl(m_shell.state().help);
    AboutDialog dialog(false, site.toString(), m_shell.prompts(), m_shell.dialogParent());
    m_shell.prompts().exec(dialog);
}

}  // namespace tavelin
