#pragma once
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// One line of the roster file.
struct RosterEntry {
    std::int16_t number = 0;
    std::int16_t cohortYear = 0;
    std::int16_t extra1 = 0;
    std::int16_t extra2 = 0;
    QString name;   // cut or padded to 20 characters; every use trims it
    std::int16_t status = 0;
    QString note1;  // 20 characters
    QString note2;  // 20 characters
};

// Filled by every roster load and shared with the hub.
struct RosterTables {
    std::vector<RosterEntry> rosterRecords;        // listed pupils in file order (slot 1 at index 0)
    std::array<QString, 10000> pupilNameByNumber;  // trimmed names by pupil number
    std::array<std::int16_t, 10000> cohortYearByNumber{};
    std::array<QString, 10000> gradeShortByNumber; // empty where there is no short label
    std::vector<int> pupilNumberByLine;            // pupil number of each slot (slot 1 at index 0)
    int rosterCount = 0;
    int schoolYear = 0;
    // The file the tables were read from and its bytes; empty after a parse of given text. A load
    // of the same bytes for the same school year and flag rule reuses the tables.
    struct Source {
        QString path;
        QByteArray bytes;
        bool includeFlaggedPupils = false;
    } source;
};
