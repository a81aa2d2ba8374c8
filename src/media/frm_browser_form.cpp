/*
 * Modal explanation dialog. The constructor builds a fixed-size window with a page viewer and a
 * close button, then calls Form_Load. Form_Load finds which level's address matches
 * app_.selectedExplanationUrl and shows either the page file found beside the movie or the
 * generated worked example.
 */
#include "media/frm_browser_form.h"

#include "media/explanation_page.h"
#include "media/page_viewer_widget.h"
#include "startup/app_state.h"
#include "startup/gui/screen_gui.h"

#include <QPushButton>

frmBrowser::frmBrowser(AppState& app, QWidget* parent) : QDialog(parent), app_(app)
{
    setObjectName(QStringLiteral("frmBrowser"));
    setWindowTitle(QStringLiteral("解説"));
    setModal(true);
    setFixedSize(Tw(11070), Tw(8640));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xF0, 0xC0));
    setPalette(pal);
    setAutoFillBackground(true);

    brwWebBrowser = new PageViewer(this);
    brwWebBrowser->setObjectName(QStringLiteral("brwWebBrowser"));
    brwWebBrowser->setGeometry(Tw(405), Tw(765), Tw(10260), Tw(7605));

    Command1 = new QPushButton(QStringLiteral("解説終わり"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(GothicFont(12));
    Command1->setGeometry(Tw(9360), Tw(135), Tw(1500), Tw(500));
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &frmBrowser::Command1_Click);
    Form_Load();
}

void frmBrowser::Form_Load()
{
    StartingAddress = app_.selectedExplanationUrl;
    // With no selected address the viewer is left empty.
    if (StartingAddress.isEmpty())
        return;
    int level = 1;
    // Levels from 1 up to, but not including, kMaxLevels are searched, and the first match wins;
    // an address matching no level falls back to level 1.
    for (int i = 1; i < kMaxLevels; ++i) {
        if (app_.explanationUrl[size_t(i)] == StartingAddress) {
            level = i;
            break;
        }
    }
    const ExplanationPage page = MakeExplanationPage(StartingAddress, level);
    // A page file found beside the movie takes priority, and the generated HTML is used only when
    // there is none.
    if (!page.pageFile.isEmpty())
        brwWebBrowser->Navigate(page.pageFile);
    else
        brwWebBrowser->setHtml(page.html);
}

void frmBrowser::Command1_Click()
{
    // accept() closes the modal dialog.
    accept();
}
