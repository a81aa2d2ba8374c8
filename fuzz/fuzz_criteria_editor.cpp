// The criteria editor: its load of any file, one typed cell, and its save round trip. Whatever the
// editor is willing to write must load back as the grid shows it, and a file it wrote must come
// out byte for byte the same when loaded and saved again.
#include "fuzz_support.h"
#include "teacher/criteria_editor.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input = FuzzBytes(data, size);
    CriteriaEditor editor;
    // The last bytes, up to a zero byte, are a text typed into one cell chosen by the first two.
    const qsizetype cut = input.lastIndexOf('\0');
    const QByteArray file = cut >= 0 ? input.left(cut) : input;
    editor.LoadBytes(file);
    if (cut >= 0 && editor.DataRows() >= 1 && size >= 2) {
        editor.MoveTo(1 + data[0] % editor.DataRows(), 1 + data[1] % (CriteriaEditor::kColumns - 1));
        editor.BoxTextChanged(QString::fromUtf8(input.mid(cut + 1)));
    }
    const auto bytes = editor.FileBytes();
    if (!bytes.ok())
        return 0;
    if (!editor.CheckReadsBack(bytes.value()).ok())
        std::abort();   // the editor would save what the program then reads otherwise
    CriteriaEditor again;
    again.LoadBytes(bytes.value());
    const auto twice = again.FileBytes();
    if (!twice.ok() || twice.value() != bytes.value())
        std::abort();   // loading and saving the editor's own file changed it
    return 0;
}
