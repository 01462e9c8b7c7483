/*
 * Shortens a text to the longest prefix that fits a pixel width, searching over prefix lengths by
 * halving.
 */
#include "print/fit_text.h"

#include "print/printer_errors.h"

QString FitText(const QString& text, int width, const std::function<int(const QString&)>& measure) {
    if (text.isEmpty()) return text;
    try {
        if (measure(text) <= width) return text;
        qsizetype low = 1;
        qsizetype high = text.size();
        qsizetype mid = 0;
        qsizetype previous = -1;
        do {
            mid = (low + high) / 2;
            // Trace for "abcd" where two characters fit: mid 2 fits, so low becomes 2. Mid 3 is
            // too wide, so high becomes 3. Mid 2 comes again and low stays 2. The next mid equals
            // the previous one, so the loop stops and returns "ab". An exact fit sets low to high
            // and ends at once.
            if (mid == previous) break;
            const int measured = measure(text.left(mid));
            if (measured > width) high = mid;
            else if (measured < width) low = mid;
            else low = high;
            previous = mid;
        } while (high > low);
        return text.left(mid);
    } catch (const EPrinter&) {
        return text;
    }
}
