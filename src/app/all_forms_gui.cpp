#include "app/all_forms_gui.h"

#include "drill/main_frm_form.h"
#include "hub/seisekitime1_form.h"
#include "printing/print_panel_form.h"
#include "results/drill_routines.h"
#include "results/frm_syuuryou_form.h"
#include "selection/namesel_form.h"
#include "app/form_host_gui.h"
#include "startup/gui/window_close_gui.h"
#include "teacher/frm_mistakes_form.h"
#include "teacher/frm_data_form.h"
#include "teacher/frm_time_data_form.h"

namespace {

template <class Form>
FormFactory FactoryOf()
{
    return [](AppState& app, Navigator& navigator) -> QWidget* { return new Form(app, navigator); };
}

// A pupil screen whose window close does what its own way out does (the teacher screens handle
// their close themselves).
template <class Form>
FormFactory ClosingLike(const QString& buttonName)
{
    return [buttonName](AppState& app, Navigator& navigator) -> QWidget* {
        auto* form = new Form(app, navigator);
        CloseLikeButton(form, buttonName);
        return form;
    };
}

// The drill, given the program's own sounds, mistake log and recording; a run in it is never cut
// off by the window's close.
FormFactory DrillForm()
{
    return [](AppState& app, Navigator& navigator) -> QWidget* {
        auto* form = new MainFrm(app, navigator, WithStandardRoutines({}));
        IgnoreWindowClose(form);
        return form;
    };
}

// The pupil's page with the teacher's print buttons added; its close goes back as "戻る(0)" does.
FormFactory HubForm()
{
    return [](AppState& app, Navigator& navigator) -> QWidget* {
        auto* form = new seisekitime1(app, navigator, [](QWidget& hub, AppState& state) {
            AttachPrintButtons(&hub, state);
        });
        CloseLikeButton(form, QStringLiteral("Command1"));
        return form;
    };
}

} // namespace

void RegisterProgramForms(FormHost& host)
{
    // The name screen closes as "ﾌﾟﾛｸﾞﾗﾑメニューへ(0)" ends the program, the pupil's page goes back
    // to the name screen as "戻る(0)" does, the results screen goes on as "メニューへ", and a run
    // in the drill is never cut off by the window's close.
    host.RegisterFactory(FormId::NameSelection, ClosingLike<namesel>(QStringLiteral("Command7")));
    host.RegisterFactory(FormId::Hub, HubForm());
    host.RegisterFactory(FormId::Drill, DrillForm());
    host.RegisterFactory(FormId::Results, ClosingLike<FrmSyuuryou>(QStringLiteral("Command4")));
    host.RegisterFactory(FormId::MistakeAnalysis, FactoryOf<FrmMistakes>());
    host.RegisterFactory(FormId::CriteriaEditor, FactoryOf<FrmTimeData>());
    host.RegisterFactory(FormId::RecordsManager, FactoryOf<FrmData>());
}
