/*
 * Stands in for the navigator in form tests. Each Show or Unload call appends its own name to
 * calls, so a test can compare the exact order of screen changes. ShowHub and UnloadHub also set
 * hubLoaded, which IsHubLoaded reports.
 */
#pragma once
#include "startup/gui/navigator.h"

#include <QStringList>

// Records where the forms asked to go, in order ("ShowHub", "StartDrillRun", ...).
class FakeNavigator final : public Navigator {
public:
    // One entry per call, in call order, with repeats kept, so showing the same screen twice gives
    // two entries.
    QStringList calls;
    // Public, so a test can set it directly and start with the hub counted as loaded without a
    // ShowHub entry in calls.
    bool hubLoaded = false;
    void ShowNameSelection() override { calls << QStringLiteral("ShowNameSelection"); }
    void UnloadNameSelection() override { calls << QStringLiteral("UnloadNameSelection"); }
    void ShowHub() override { calls << QStringLiteral("ShowHub"); hubLoaded = true; }
    void UnloadHub() override { calls << QStringLiteral("UnloadHub"); hubLoaded = false; }
    // Answers from hubLoaded alone and records nothing, so queries never show up in calls.
    bool IsHubLoaded() const override { return hubLoaded; }
    void StartDrillRun() override { calls << QStringLiteral("StartDrillRun"); }
    void UnloadDrill() override { calls << QStringLiteral("UnloadDrill"); }
    void ShowResults() override { calls << QStringLiteral("ShowResults"); }
    void UnloadResults() override { calls << QStringLiteral("UnloadResults"); }
    void ShowWaiting() override { calls << QStringLiteral("ShowWaiting"); }
    void UnloadWaiting() override { calls << QStringLiteral("UnloadWaiting"); }
    // The parent widget is ignored; only the name is recorded, as with ShowExplanation below.
    void ShowVersionBox(QWidget*) override { calls << QStringLiteral("ShowVersionBox"); }
    void ShowCriteriaEditor() override { calls << QStringLiteral("ShowCriteriaEditor"); }
    void UnloadCriteriaEditor() override { calls << QStringLiteral("UnloadCriteriaEditor"); }
    void ShowRecordsManager() override { calls << QStringLiteral("ShowRecordsManager"); }
    void ShowMistakeAnalysis() override { calls << QStringLiteral("ShowMistakeAnalysis"); }
    void UnloadMistakeAnalysis() override { calls << QStringLiteral("UnloadMistakeAnalysis"); }
    void UnloadRecordsManager() override { calls << QStringLiteral("UnloadRecordsManager"); }
    void ShowExplanation(QWidget*) override { calls << QStringLiteral("ShowExplanation"); }
};
