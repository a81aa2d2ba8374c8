#pragma once
#include <QElapsedTimer>
#include <cstdint>

class QFrame;
class QLabel;
class QProgressBar;
class QWidget;

// The hub's wait overlay "Just a moment, please." with its progress bar, shown while the page
// refreshes, a level starts or a list is built. It lies across the top of the form.
class HubWaitOverlay {
public:
    explicit HubWaitOverlay(QWidget* form);

    void Show();
    void Hide();
    void Raise();
    void SetBackground(std::uint32_t rgb);
    // Across the form's width, `height` pixels high.
    void Place(int height);
    // A new run of the bar from 0 to `maximum`.
    void StartProgress(int maximum);
    // Sets the bar, painted at once when a tenth of a second has passed since it was last painted;
    // otherwise only when `always`, and painted with the next look at the screen. The bar repaints
    // itself on every new value, which would cost a quick pass more than its work, while a slow one
    // (a very long roster) still sees it move.
    void Progress(int value, bool always = false);
    QProgressBar* Bar() const { return ProgressBar2; }

private:
    QWidget* form_;
    QFrame* Picture2 = nullptr;
    QLabel* Label20 = nullptr;
    QProgressBar* ProgressBar2 = nullptr;
    QElapsedTimer sinceShown_;
};
