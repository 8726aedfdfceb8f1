#include "calc/calculation.h"

#include "calc/current.h"
#include "calc/number_reading.h"
#include "calc/result_writing.h"

namespace kelmora {

std::u16string calculateCurrent(const EntryTexts& texts, char16_t decimalSeparator) {
    // Every text is read before the coefficient is checked, so a bad text is always reported.
    const LoadValues values{readNumber(texts.demandCoefficient, decimalSeparator),
                            readNumber(texts.powerFactor, decimalSeparator),
                            readNumber(texts.voltage, decimalSeparator),
                            readNumber(texts.ratedPower, decimalSeparator)};
    if (!isDemandCoefficientAccepted(values.demandCoefficient))
        return std::u16string(kDataProblemMessage);
    return currentMessage(workingCurrent(values), decimalSeparator);
}

} // namespace kelmora
