#pragma once
class QWidget;

// The forms of the program are shown and unloaded through this one object, so that no form holds
// another as a global. "Unload" drops the form and its state; the next "show" builds it afresh.
// A form that unloads itself from its own event handler is deleted later, never under its own feet.
class Navigator {
public:
    virtual ~Navigator() = default;

    virtual void ShowNameSelection() = 0;   // namesel: created if not loaded, shown, activated
    virtual void UnloadNameSelection() = 0;
    virtual void ShowHub() = 0;             // seisekitime1: created if not loaded, shown, activated
    virtual void UnloadHub() = 0;
    virtual bool IsHubLoaded() const = 0;
    virtual void StartDrillRun() = 0;       // resets the run flags, lets events run, shows MainFrm
    virtual void UnloadDrill() = 0;
    virtual void ShowResults() = 0;         // FrmSyuuryou
    virtual void UnloadResults() = 0;
    virtual void ShowWaiting() = 0;         // BASEFRM
    virtual void UnloadWaiting() = 0;
    virtual void ShowVersionBox(QWidget* over) = 0;  // frmver, modal, centred over `over`
    virtual void ShowCriteriaEditor() = 0;  // FrmTimeData (teacher)
    virtual void UnloadCriteriaEditor() = 0;
    virtual void ShowRecordsManager() = 0;  // FrmData (teacher)
    virtual void ShowMistakeAnalysis() = 0;   // FrmMistakes (teacher), over the loaded hub
    virtual void UnloadMistakeAnalysis() = 0;
    virtual void UnloadRecordsManager() = 0;
    // frmBrowser for app.selectedExplanationUrl, modal over `over`: returns once it is closed.
    virtual void ShowExplanation(QWidget* over) = 0;
};

// A form with an activation step: the navigator calls FormActivate() each time it brings the form
// to the front (on first display and whenever another form returns to it).
class ActivatableForm {
public:
    virtual ~ActivatableForm() = default;
    virtual void FormActivate() = 0;
};
