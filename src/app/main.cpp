// Wires the real clock, random generator, sound, message boxes and forms together and starts the
// splash. The program folder is the folder of this executable; the data tree is found from it.
#include "media/sdl_audio_player.h"
#include "platform/clock.h"
#include "platform/gui/qt_shell.h"
#include "platform/random.h"
#include "startup/app_state.h"
#include "startup/firstfrm_form.h"
#include "startup/gui/form_host_gui.h"
#include "startup/gui/screen_gui.h"

#include <QApplication>
#include <memory>

// A screen is wired in once its form is part of the build; until then the host shows a plain
// window in its place, so the program always starts.
#if __has_include("selection/namesel_form.h") && __has_include("selection/namesel_form.cpp")
#include "selection/namesel_form.h"
#define KETAWAZA_HAS_NAMESEL 1
#endif
#if __has_include("hub/seisekitime1_form.h") && __has_include("hub/seisekitime1_form.cpp")
#include "hub/seisekitime1_form.h"
#define KETAWAZA_HAS_HUB 1
#endif
#if __has_include("drill/main_frm_form.h") && __has_include("drill/main_frm_form.cpp")
#include "drill/main_frm_form.h"
#define KETAWAZA_HAS_DRILL 1
#endif
#if __has_include("results/frm_syuuryou_form.h") && __has_include("results/frm_syuuryou_form.cpp")
#include "results/frm_syuuryou_form.h"
#define KETAWAZA_HAS_RESULTS 1
#endif
#if __has_include("teacher/frm_time_data_form.h") && __has_include("teacher/frm_time_data_form.cpp")
#include "teacher/frm_time_data_form.h"
#define KETAWAZA_HAS_CRITERIA_EDITOR 1
#endif
#if __has_include("teacher/frm_data_form.h") && __has_include("teacher/frm_data_form.cpp")
#include "teacher/frm_data_form.h"
#define KETAWAZA_HAS_RECORDS_MANAGER 1
#endif

namespace {

template <class Form>
FormFactory FactoryOf()
{
    return [](AppState& app, Navigator& navigator) -> QWidget* { return new Form(app, navigator); };
}

void RegisterForms([[maybe_unused]] FormHost& host)
{
#ifdef KETAWAZA_HAS_NAMESEL
    host.RegisterFactory(FormId::NameSelection, FactoryOf<namesel>());
#endif
#ifdef KETAWAZA_HAS_HUB
    host.RegisterFactory(FormId::Hub, FactoryOf<seisekitime1>());
#endif
#ifdef KETAWAZA_HAS_DRILL
    host.RegisterFactory(FormId::Drill, FactoryOf<MainFrm>());
#endif
#ifdef KETAWAZA_HAS_RESULTS
    host.RegisterFactory(FormId::Results, FactoryOf<FrmSyuuryou>());
#endif
#ifdef KETAWAZA_HAS_CRITERIA_EDITOR
    host.RegisterFactory(FormId::CriteriaEditor, FactoryOf<FrmTimeData>());
#endif
#ifdef KETAWAZA_HAS_RECORDS_MANAGER
    host.RegisterFactory(FormId::RecordsManager, FactoryOf<FrmData>());
#endif
}

} // namespace

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    // Before any font exists, so every form gets the IPA fonts for the MS font names.
    InstallFontSubstitutions();

    SystemClock clock;
    MersenneRandom random;
    SdlAudioPlayer audio;
    QtShell shell;
    // The state holds the roster and statistics tables: too large for the stack.
    auto app = std::make_unique<AppState>();
    app->clock = &clock;
    app->random = &random;
    app->audio = &audio;
    app->shell = &shell;

    FormHost host(*app);
    RegisterForms(host);

    // The splash deletes itself once it has handed over to the name screen.
    auto* splash = new Firstfrm(*app, host, QCoreApplication::applicationDirPath());
    splash->FormLoad();
    return qapp.exec();
}
