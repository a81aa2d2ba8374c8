#pragma once
// The hub form's tests share this: a data folder, a school of two levels and a pupil, score runs
// appended by hand, and a printer that records what it was given.
#include "common/cp932.h"
#include "common/date_serial.h"
#include "hub/chart_widget.h"
#include "hub/report_list_model.h"
#include "hub/report_printer.h"
#include "hub/hub_graph_panel_form.h"
#include "hub/hub_reports_form.h"
#include "hub/hub_side_panels_form.h"
#include "hub/seisekitime1_form.h"
#include "selection/roster.h"
#include "media/page_viewer_widget.h"
#include "results/store/score_file.h"
#include "startup/app_state.h"
#include "startup/gui/screen_gui.h"
#include "support/fake_navigator.h"
#include "support/fakes.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

inline constexpr int kPupil = 7;

// Takes the report instead of a printer: the printer it pretends to have, and what it was given.
class RecordingPrinter final : public ReportPrinter {
public:
    QString name;
    QStringList calls;
    int pages = 0;
    QString PrinterName() const override { return name; }
    Status Print(const std::vector<DrawStep>& steps) override
    {
        calls << u"Print"_s;
        pages = PageCount(steps);
        return {};
    }
    Status WritePdf(const QString& path, const std::vector<DrawStep>& steps) override
    {
        calls << u"WritePdf "_s + path;
        pages = PageCount(steps);
        return {};
    }
};

// The lines as the list shows them, asked of its model one by one.
inline QStringList ListLines(QWidget* form, const QString& name)
{
    QStringList lines;
    auto* list = form->findChild<QAbstractItemView*>(name);
    if (!list)
        qWarning("no list %s", qPrintable(name));
    for (int i = 0; list && i < list->model()->rowCount(); ++i)
        lines << list->model()->index(i, 0).data().toString();
    return lines;
}

struct Seisekitime1Fixture {
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<AppState> app_;
    FakeClock clock_;
    RecordingShell shell_;
    FakeNavigator navigator_;

    QString ScoreFile() const { return dir_->filePath(u"成績累積データ.dat"_s); }

    // Appends records of the given pupil, level and time, dated `daysAgo` before the fake today.
    void AddRuns(int count, int pupil, int level, int seconds, int daysAgo = 0)
    {
        QFile f(ScoreFile());
        QVERIFY(f.open(QIODevice::Append));
        ScoreRecord r;
        r.playDate = DateSerial(clock_.Today().addDays(-daysAgo));
        r.playClock = ClockSerial(36000);
        r.pupilNumber = static_cast<std::int16_t>(pupil);
        r.level = static_cast<std::int16_t>(level);
        r.seconds = seconds;
        for (int i = 0; i < count; ++i)
            f.write(EncodeScoreRecord(r));
    }

    void SetLevels(int levels)
    {
        app_->levelCount = levels;
        app_->finalLevel = levels;
        for (int i = 1; i <= levels; ++i) {
            app_->levelNames[static_cast<size_t>(i)] = u"レベル"_s + QString::number(i);
            LevelCriteria& c = app_->criteria[static_cast<size_t>(i)];
            c.targetTime = 60;
            c.lowestPassTime = 90;
            c.clearPoints = 100;
            c.clearCount = 5;
            c.pointMultiplier = 1.0f;
            c.overuseCount = VariantValue::FromItem(u"30"_s);
            c.passWindowDays = VariantValue::FromItem(u"7"_s);
            c.overuseWindowDays = VariantValue::FromItem(u"1"_s);
        }
    }

    std::unique_ptr<seisekitime1> Open()
    {
        auto form = std::make_unique<seisekitime1>(*app_, navigator_);
        form->show();
        form->FormActivate();
        return form;
    }

    template <class T>
    T* Find(QWidget* form, const QString& name)
    {
        T* w = form->findChild<T*>(name);
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }

    // A pupil at a school of two levels and no runs yet, made fresh by each init().
    void SetUp()
    {
        app_ = std::make_unique<AppState>();
        clock_ = FakeClock();
        shell_ = RecordingShell();
        navigator_ = FakeNavigator();
        app_->clock = &clock_;
        app_->shell = &shell_;
        app_->paths.dataFolder = dir_->path() + u"/"_s;
        app_->paths.dataRoot = dir_->path() + u"/"_s;
        app_->programTitle = u"ケタワザ筆算"_s;
        app_->schoolName = u"みどり塾"_s;
        app_->pupilId = kPupil;
        app_->pupilName = u"山田花子"_s;
        app_->pupilGrade = u"小５"_s;
        app_->loginTime = 36000 - 25 * 60;
        app_->allLevelsOpen = 1;
        app_->seasonColour = 0x80C080;
        app_->explanationAvailable[1] = 1;
        app_->explanationUrl[1] = u"file:///opt/ketawaza/ケタワザ.swf"_s;
        SetLevels(2);
    }
};
