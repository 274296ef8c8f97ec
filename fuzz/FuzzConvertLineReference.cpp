// The program's ConvertLine, which works on the bytes, gives for any line the
// line and the notes that ConvertLineReference gives, byte for byte.
#include "convert/LineConverter.h"
#include "fuzz/FuzzCheck.h"
#include "reference/ConvertLineReference.h"

using namespace orbel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TLineConverter converter;  // kept between inputs, as a run keeps it between lines
    const TAnsiView line = TAnsiView::FromBytes(fuzz::Bytes(data, size));
    const TConvertedLine expected = ConvertLineReference(line);
    const TConvertedLine converted = converter.ConvertLine(line);
    fuzz::Require(converted.line == expected.line, "the converted line equals ConvertLineReference's");
    fuzz::Require(converted.warnings == expected.warnings, "the notes equal ConvertLineReference's");
    return 0;
}
