#include "media/page_viewer_widget.h"

#include "media/page_text.h"
#include "platform/data_file.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

PageViewer::PageViewer(QWidget* parent) : QTextBrowser(parent)
{
    // The page is decoration: a click on a link must not take the pupil anywhere.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
}

void PageViewer::Navigate(const QString& address)
{
    currentFile_.clear();
    const QString path = PageAddressToPath(address);
    QFile file;
    if (path.isEmpty() || !OpenDataFile(file, path, QIODevice::ReadOnly).isEmpty()) {
        clear();
        return;
    }
    const QByteArray bytes = file.readAll();
    const QFileInfo info(path);
    currentFile_ = info.absoluteFilePath();
    // Images and style sheets named relative to the page are found beside it.
    setSearchPaths({info.absolutePath()});
    document()->setBaseUrl(QUrl::fromLocalFile(info.absolutePath() + QLatin1Char('/')));
    setHtml(DecodePageText(bytes));
}
