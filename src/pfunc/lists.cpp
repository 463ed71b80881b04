/*
 * Parses the text of the list exports into lists: each parser cuts a view field by field and
 * appends one element per field, and TextToVarr reads X itself before handing the rest to
 * TextToDar.
 */
#include "pfunc/lists.h"

#include "numtext/parse.h"
#include "pfunc/fields.h"

namespace pfunc {

void TextToDar(std::string_view text, dar& destination) {
    numtext::FloatFieldReader fields(kFieldSeparator[0]);  // TakeField and TextToFloat in one pass
    std::string_view rest = text;
    while (!rest.empty()) destination.Append(fields.Next(rest));
}

void TextToIdar(std::string_view text, idar& destination) {
    std::string_view rest = text;
    while (!rest.empty()) destination.Append(numtext::TextToInt(TakeField(rest, kFieldSeparator)));
}

void TextToVarr(std::string_view text, varr& destination) {
    std::string_view rest = text;
    // For "2|1|3", X is 2 and A gets 1 and 3.
    destination.X = numtext::TextToFloat(TakeField(rest, kFieldSeparator));
    TextToDar(rest, destination.A);
}

}  // namespace pfunc
