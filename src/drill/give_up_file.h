#pragma once
#include "common/result.h"

#include <QDate>
#include <QString>

struct AppState;

// A pupil may give up at most this many runs a day.
constexpr int kGiveUpsPerDay = 5;

// The give-up file of a pupil: "ギブ" + pupil number + ".csv" in the program data folder. Each give-up
// adds one line holding its date as #yyyy-mm-dd#; the file is never shortened.
QString GiveUpFilePath(const AppState& app, int pupilId);

// Counts the dates equal to `today` in the file, creating an empty file when there is none.
Result<int> CountGiveUpsOn(const QString& path, const QDate& today);

// Appends one line with the date.
Status AppendGiveUpDate(const QString& path, const QDate& date);
