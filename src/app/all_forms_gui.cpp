#include "app/all_forms_gui.h"

#include "drill/main_frm_form.h"
#include "hub/seisekitime1_form.h"
#include "results/frm_syuuryou_form.h"
#include "selection/namesel_form.h"
#include "app/form_host_gui.h"
#include "teacher/frm_mistakes_form.h"
#include "teacher/frm_data_form.h"
#include "teacher/frm_time_data_form.h"

namespace {

template <class Form>
FormFactory FactoryOf()
{
    return [](AppState& app, Navigator& navigator) -> QWidget* { return new Form(app, navigator); };
}

} // namespace

void RegisterProgramForms(FormHost& host)
{
    host.RegisterFactory(FormId::NameSelection, FactoryOf<namesel>());
    host.RegisterFactory(FormId::Hub, FactoryOf<seisekitime1>());
    host.RegisterFactory(FormId::Drill, FactoryOf<MainFrm>());
    host.RegisterFactory(FormId::Results, FactoryOf<FrmSyuuryou>());
    host.RegisterFactory(FormId::MistakeAnalysis, FactoryOf<FrmMistakes>());
    host.RegisterFactory(FormId::CriteriaEditor, FactoryOf<FrmTimeData>());
    host.RegisterFactory(FormId::RecordsManager, FactoryOf<FrmData>());
}
