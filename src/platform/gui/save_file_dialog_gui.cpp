/*
 * Builds and runs the toolkit's save dialog for a file that may or may not exist yet. It starts in
 * the folder of the suggested path, with that path's name filled in. The filter limits the names
 * listed.
 */
#include "platform/gui/save_file_dialog_gui.h"

#include <QFileDialog>
#include <QFileInfo>
#include <memory>

QFileDialog* MakeSaveFileDialog(QWidget* parent, const QString& title, const QString& suggestedPath,
                                const QString& filter)
{
    auto* dialog = new QFileDialog(parent, title);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setViewMode(QFileDialog::Detail);
    dialog->setNameFilter(filter);
    // absolutePath resolves a relative suggestion against the current folder, so a bare file name
    // opens the dialog there.
    const QFileInfo suggested(suggestedPath);
    dialog->setDirectory(suggested.absolutePath());
    dialog->selectFile(suggested.fileName());
    // The toolkit's own size cuts the name column to a third of a dated file name.
    dialog->resize(880, 540);
    return dialog;
}

QString AskSaveFilePath(QWidget* parent, const QString& title, const QString& suggestedPath, const QString& filter)
{
    std::unique_ptr<QFileDialog> dialog(MakeSaveFileDialog(parent, title, suggestedPath, filter));
    // Cancelling, or accepting with nothing selected, gives an empty path; otherwise the first
    // selected file is returned.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().constFirst();
}
