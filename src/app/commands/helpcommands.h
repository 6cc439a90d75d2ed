#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>

#include <string>

namespace tavelin {

class DesignerShell;
class TipOfDayDialog;
struct HelpLinks;

inline constexpr const char* UsersGuideFile = "VamorUsersGuide.pdf";
// The same guide as one web page, for a desktop without a PDF viewer.
inline constexpr const char* UsersGuideHtmlFile = "VamorUsersGuide.html";

// The links of the Help menu. The maker's addresses come from the settings; a web address is used
// only when it is an http or https address, a mail address only when it is a plain address, so that
// a settings file can never make the designer open something else. An empty URL: no link.
QUrl webSiteUrl(const HelpLinks& links, const std::string& page = {});
QUrl supportMailUrl(const HelpLinks& links);

// The Help menu: Tip of the Day, the user's guide, the maker's web pages and mail, About.
class HelpCommands {
public:
    explicit HelpCommands(DesignerShell& shell) : m_shell(shell) {}

    // "&Tip of the Day": tips at start-up go on again and the window shows (not modal).
    void tipOfDay();
    // The window as start-up shows it when tips are on.
    void showTips();
    TipOfDayDialog* tipsWindow() const;

    // F1: the PDF guide in the desktop's PDF viewer; without one, the HTML guide in its browser;
    // without either, where the guide is, with an offer to open its folder.
    void usersGuide();
    // Help > "Keyboard Shortcuts": the shortcut table in a dialog.
    void keyboardShortcuts();
    void webSite();
    void checkUpdates();
    void graphicsSite();
    void email();
    void about();

private:
    void open(const QUrl& url);

    DesignerShell& m_shell;
    QPointer<TipOfDayDialog> m_tips;
};

}  // namespace tavelin
