// The converter that works on the bytes gives, for any line, the line and
// the notes that ConvertLine gives, byte for byte.
#include "convert/ByteLineConverter.h"
#include "convert/LineConverter.h"
#include "fuzz/FuzzCheck.h"

using namespace orbel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TByteLineConverter converter;  // kept between inputs, as a run keeps it between lines
    const TAnsiView line = TAnsiView::FromBytes(fuzz::Bytes(data, size));
    const TConvertedLine expected = ConvertLine(line);
    const TConvertedLine converted = converter.Convert(line);
    fuzz::Require(converted.line == expected.line, "the converted line equals ConvertLine's");
    fuzz::Require(converted.warnings == expected.warnings, "the notes equal ConvertLine's");
    return 0;
}
