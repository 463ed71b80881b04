#include "pfunc/frame.h"

#include "PluginAPI/PluginAPI.h"
#include "numtext/format.h"
#include "numtext/parse.h"
#include "pfunc/fields.h"
#include "runtime/error.h"
#include "runtime/session.h"

namespace pfunc::frame {

using PluginAPI::FileText;

namespace {
// Session globals (runtime/session.h), released by Finalize.
constinit runtime::SessionGlobal<dar> dar_storage;
constinit runtime::SessionGlobal<idar> idar_storage;
constinit runtime::SessionGlobal<varr> varr_storage;
constinit dar& scratch_dar = *dar_storage;
constinit idar& scratch_idar = *idar_storage;
constinit varr& scratch_varr = *varr_storage;

std::string_view CutField() {
    std::string_view rest = FileText.View();
    std::string_view field = TakeField(rest, kFieldSeparator);
    FileText.DropFront(FileText.Length() - rest.size());
    // The cut is part of the state a failing parse leaves behind: keep it ahead of the parse.
    asm volatile("" ::: "memory");
    return field;  // still valid: dropping the front moves no characters
}

__attribute__((noinline)) void WriteBack(const char* text, std::size_t length) {
    if (!FileText.Assign(text, length, /*may_shrink=*/false))
        runtime::RunError(runtime::error::kOutOfMemory, __builtin_return_address(0));
}

// The scratch lists, emptied before a call and, after it, each shrunk to its elements (none for
// the lists the call did not fill): the memory a list takes is its values', and a long list's goes
// back at the next call that needs less.
void ClearScratch() {
    scratch_dar.Clear();
    scratch_idar.Clear();
    scratch_varr.A.Clear();
}
void TrimScratch() {
    scratch_dar.ShrinkToFit();
    scratch_idar.ShrinkToFit();
    scratch_varr.A.ShrinkToFit();
}
}  // namespace

Extended CutFloat() { return numtext::TextToFloat(CutField()); }
int32_t CutInt() { return numtext::TextToInt(CutField()); }
Extended WholeFloat() { return numtext::TextToFloat(FileText.View()); }

const dar& WholeDar() {
    ClearScratch();
    TextToDar(FileText.View(), scratch_dar);
    TrimScratch();
    return scratch_dar;
}

const idar& WholeIdar() {
    ClearScratch();
    TextToIdar(FileText.View(), scratch_idar);
    TrimScratch();
    return scratch_idar;
}

const varr& WholeVarr() {
    ClearScratch();
    TextToVarr(FileText.View(), scratch_varr);
    TrimScratch();
    return scratch_varr;
}

void ShrinkLists() {
    ClearScratch();
    TrimScratch();
}

void WriteFloat(double rounded) {
    char text[numtext::kFloatTextCapacity];
    std::size_t length = numtext::FloatToText(rounded, text);
    WriteBack(text, length);
}

void WriteInteger(int32_t value) {
    char text[numtext::kIntTextCapacity];
    std::size_t length = numtext::IntToText(value, text);
    WriteBack(text, length);
}

void WritePair(Pair value) {
    char text[2 * numtext::kFloatTextCapacity];
    std::size_t length = numtext::FloatToText(x87::StoreDouble(value.first), text);
    text[length++] = '|';
    length += numtext::FloatToText(x87::StoreDouble(value.second), text + length);
    WriteBack(text, length);
}

void Finalize() {
    scratch_dar.Release();
    scratch_idar.Release();
    scratch_varr.A.Release();
}

}  // namespace pfunc::frame
