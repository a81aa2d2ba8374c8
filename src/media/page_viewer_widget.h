#pragma once
#include <QTextBrowser>

// Shows one local HTML page inside a form (the name screen's and the hub's pages). It is a display
// only: scripts never run and links are never followed, so a page cannot take the pupil anywhere.
class PageViewer : public QTextBrowser {
    Q_OBJECT
public:
    explicit PageViewer(QWidget* parent = nullptr);

    // Loads and shows the page at `address`: a plain file path (either separator) or a file:/// URL.
    // Pages in CP932 or UTF-8 are read as their meta charset says, or detected when they say nothing.
    // Relative images are looked up beside the page. A missing or unreadable file leaves an empty page.
    void Navigate(const QString& address);

    // The file the last Navigate() resolved to (empty when the address named no readable file).
    QString CurrentFile() const { return currentFile_; }

private:
    QString currentFile_;
};
