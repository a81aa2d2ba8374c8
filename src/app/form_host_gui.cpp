/*
 * Keeps at most one widget per FormId, built on first use from the factory registered for it, and
 * falls back to a coloured placeholder titled with the form's name when no factory yields one.
 * Show loads a form, puts it on screen and then calls FormActivate if the form is an
 * ActivatableForm; Unload removes it from the map before hiding it and deleting it later. The
 * waiting form's factory is registered here; RegisterFactory supplies the rest. The explanation
 * and version boxes are modal and never enter the map.
 */
#include "app/form_host_gui.h"

#include "media/frm_browser_form.h"
#include "startup/app_state.h"
#include "startup/basefrm_form.h"
#include "startup/frmver_form.h"
#include "startup/gui/screen_gui.h"
#include "startup/gui/window_close_gui.h"

#include <QLabel>
#include <QVBoxLayout>

// Gives the object name for a form that has none, and the placeholder title; an id outside these
// cases gets an empty string.
QString FormName(FormId id)
{
    switch (id) {
    case FormId::NameSelection: return QStringLiteral("namesel");
    case FormId::Hub: return QStringLiteral("seisekitime1");
    case FormId::Drill: return QStringLiteral("MainFrm");
    case FormId::Results: return QStringLiteral("FrmSyuuryou");
    case FormId::Waiting: return QStringLiteral("BASEFRM");
    case FormId::CriteriaEditor: return QStringLiteral("FrmTimeData");
    case FormId::RecordsManager: return QStringLiteral("FrmData");
    case FormId::MistakeAnalysis: return QStringLiteral("FrmMistakes");
    }
    return {};
}

FormHost::FormHost(AppState& app, QObject* parent) : QObject(parent), app_(app)
{
    // The waiting form belongs to the start-up and is always there. It goes when the screen it
    // waits for is up, never by the window's close.
    RegisterFactory(FormId::Waiting, [](AppState& a, Navigator& n) {
        auto* form = new BASEFRM(a, n);
        IgnoreWindowClose(form);
        return form;
    });
}

// A form destroyed elsewhere leaves its QPointer null, and deleting null does nothing.
FormHost::~FormHost()
{
    // No handler of a form is running once the host goes, so the forms can go at once.
    for (auto& [id, form] : forms_)
        delete form.data();
}

void FormHost::RegisterFactory(FormId id, FormFactory factory)
{
    // A later registration for the same id replaces the earlier one; a form already loaded stays
    // in use until it is unloaded.
    factories_[id] = std::move(factory);
}

QWidget* FormHost::LoadedForm(FormId id) const
{
    // A form deleted elsewhere reads as null here, so Load treats it as not loaded and builds a
    // new one.
    const auto it = forms_.find(id);
    return it == forms_.end() ? nullptr : it->second.data();
}

QWidget* FormHost::MakePlaceholder(FormId id)
{
    auto* form = new QWidget;
    // The name screen's placeholder shows the program title and the others show FormName; a zero
    // season colour falls back to a fixed colour.
    const QString title = id == FormId::NameSelection ? app_.programTitle : FormName(id);
    form->setWindowTitle(title);
    form->setAutoFillBackground(true);
    QPalette pal = form->palette();
    pal.setColor(QPalette::Window, Rgb(app_.seasonColour != 0 ? app_.seasonColour : 0x00C0C0));
    form->setPalette(pal);
    auto* label = new QLabel(title, form);
    label->setObjectName(QStringLiteral("PlaceholderTitle"));
    label->setFont(MinchoFont(28));
    label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(form);
    layout->addWidget(label);
    return form;
}

QWidget* FormHost::Load(FormId id)
{
    if (QWidget* loaded = LoadedForm(id))
        return loaded;
    const auto f = factories_.find(id);
    // A missing factory, an empty one, or one that returns null all end in a placeholder, so Load
    // never returns null.
    QWidget* form = f != factories_.end() && f->second ? f->second(app_, *this) : nullptr;
    if (!form)
        form = MakePlaceholder(id);
    // A name the factory set is kept; only unnamed forms get FormName.
    if (form->objectName().isEmpty())
        form->setObjectName(FormName(id));
    forms_[id] = form;
    return form;
}

void FormHost::Show(FormId id)
{
    // Held as a QPointer so that, if the form is destroyed while it is being shown, the cast below
    // sees null and FormActivate is skipped.
    QPointer<QWidget> form = Load(id);
    ShowPupilScreen(form);
    // Activation may let events run, and a form may unload itself there.
    if (auto* activatable = dynamic_cast<ActivatableForm*>(form.data()))
        activatable->FormActivate();
}

void FormHost::Unload(FormId id)
{
    const auto it = forms_.find(id);
    if (it == forms_.end())
        return;
    // Leaving the map first means a Load issued before the deletion happens builds a new form;
    // deleteLater waits for the event loop, so a handler of this form that is still running is not
    // cut short.
    QPointer<QWidget> form = it->second;
    forms_.erase(it);
    if (form) {
        form->hide();
        form->deleteLater();
    }
}

void FormHost::ShowNameSelection() { Show(FormId::NameSelection); }
void FormHost::UnloadNameSelection() { Unload(FormId::NameSelection); }
void FormHost::ShowHub() { Show(FormId::Hub); }
void FormHost::UnloadHub() { Unload(FormId::Hub); }
bool FormHost::IsHubLoaded() const { return LoadedForm(FormId::Hub) != nullptr; }

void FormHost::StartDrillRun()
{
    // These are zeroed before the drill shows, so a new run does not start from the last run's
    // flags and counts.
    app_.runFinished = 0;
    app_.runFinishing = 0;
    app_.answerBusy = 0;
    app_.plusKeyState = 0;
    app_.correctCount = 0;
    app_.timeUp = 0;
    LetEventsRun();
    Show(FormId::Drill);
}

void FormHost::UnloadDrill() { Unload(FormId::Drill); }
void FormHost::ShowResults() { Show(FormId::Results); }
void FormHost::UnloadResults() { Unload(FormId::Results); }
void FormHost::ShowWaiting() { Show(FormId::Waiting); }
void FormHost::UnloadWaiting() { Unload(FormId::Waiting); }
void FormHost::ShowCriteriaEditor() { Show(FormId::CriteriaEditor); }
void FormHost::UnloadCriteriaEditor() { Unload(FormId::CriteriaEditor); }
void FormHost::ShowRecordsManager() { Show(FormId::RecordsManager); }
void FormHost::ShowMistakeAnalysis() { Show(FormId::MistakeAnalysis); }
void FormHost::UnloadMistakeAnalysis() { Unload(FormId::MistakeAnalysis); }
void FormHost::UnloadRecordsManager() { Unload(FormId::RecordsManager); }

void FormHost::ShowExplanation(QWidget* over)
{
    // Built on the stack and run with exec, so it is gone once exec returns; with nothing to show
    // over, it has no parent.
    frmBrowser viewer(app_, over ? over->window() : nullptr);
    viewer.resize(kScreenWidth * 3 / 4, kScreenHeight * 3 / 4);
    CentreOver(&viewer, over);
    viewer.exec();
}

void FormHost::ShowVersionBox(QWidget* over)
{
    frmver box(app_, *this, over ? over->window() : nullptr);
    CentreOver(&box, over);
    // Called by hand because this box is shown through exec, not through Show.
    box.FormActivate();
    box.exec();
}
