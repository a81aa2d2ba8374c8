#pragma once
#include "results/data_reach.h"

#include <functional>

class QWidget;
struct AppState;

// What the pupil's page shows while the shared data folder cannot be reached: one plain line
// across the page, and no counts, marks, lists or ranking choices, which would be built from the
// runs waiting on this PC alone. While the line stands, the page looks for the folder again every
// few seconds and calls `refresh` (the page's own full refresh) once it is back. It lives beside the
// hub's own controls, found by their names.
void ShowHubDataReach(QWidget* hub, AppState& app, StatsReach reach, std::function<void()> refresh);
