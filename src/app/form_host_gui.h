#pragma once
#include "startup/gui/navigator.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>

struct AppState;

// The forms the navigator moves between.
enum class FormId { NameSelection, Hub, Drill, Results, Waiting, CriteriaEditor, RecordsManager, MistakeAnalysis };

// The form's own name ("namesel", "seisekitime1", ...), used as its objectName.
QString FormName(FormId id);

// Builds one form; the host owns what it returns.
using FormFactory = std::function<QWidget*(AppState&, Navigator&)>;

// Owns the forms of the program and moves between them. A form is built on its first show from the
// factory registered for it; a form without a factory shows as a plain window holding its title, so
// the program runs before every screen exists. Unloading hides a form and deletes it once control
// is back in the event loop, never under its own handler.
class FormHost final : public QObject, public Navigator {
    Q_OBJECT
public:
    explicit FormHost(AppState& app, QObject* parent = nullptr);
    ~FormHost() override;

    void RegisterFactory(FormId id, FormFactory factory);
    // The loaded form, or null.
    QWidget* LoadedForm(FormId id) const;

    void ShowNameSelection() override;
    void UnloadNameSelection() override;
    void ShowHub() override;
    void UnloadHub() override;
    bool IsHubLoaded() const override;
    void StartDrillRun() override;
    void UnloadDrill() override;
    void ShowResults() override;
    void UnloadResults() override;
    void ShowWaiting() override;
    void UnloadWaiting() override;
    void ShowVersionBox(QWidget* over) override;
    void ShowCriteriaEditor() override;
    void UnloadCriteriaEditor() override;
    void ShowRecordsManager() override;
    void ShowMistakeAnalysis() override;
    void UnloadMistakeAnalysis() override;
    void UnloadRecordsManager() override;
    void ShowExplanation(QWidget* over) override;

private:
    QWidget* Load(FormId id);
    void Show(FormId id);
    void Unload(FormId id);
    QWidget* MakePlaceholder(FormId id);

    AppState& app_;
    std::map<FormId, FormFactory> factories_;
    std::map<FormId, QPointer<QWidget>> forms_;
};
