#pragma once
#include <QString>
#include <cstdint>

class QLabel;
class QPushButton;
class QWidget;
#include <Qt>

// Small builders shared by the hub's form files; sizes are in twips.
void SetBackground(QWidget* w, std::uint32_t rgb);
void SetTextColour(QWidget* w, std::uint32_t rgb);
void Place(QWidget* w, int left, int top, int width, int height);
// "name(i)", the object name of element i of a control array.
QString Indexed(const char* name, int i);
QLabel* MakeLabel(QWidget* parent, const QString& objectName, double pointSize,
                  Qt::Alignment align = Qt::AlignCenter);
QPushButton* MakeButton(QWidget* parent, const QString& objectName, const QString& caption, double pointSize);
