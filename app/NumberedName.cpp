// Counting up the trailing number of a name.
#include "app/NumberedName.h"

std::string NextNumberedName(std::string_view name) {
    std::size_t digitsStart = name.size();
    while (digitsStart > 0 && name[digitsStart - 1] >= '0' && name[digitsStart - 1] <= '9')
        --digitsStart;
    if (digitsStart == name.size())
        return std::string(name) + "_V1";
    std::string_view digits = name.substr(digitsStart);
    while (digits.size() > 1 && digits.front() == '0')
        digits.remove_prefix(1);
    // Decimal addition of 1 on the digit text: every trailing 9 becomes 0 and carries.
    std::string number(digits);
    std::size_t index = number.size();
    while (index > 0 && number[index - 1] == '9')
        number[--index] = '0';
    if (index == 0)
        number.insert(number.begin(), '1');
    else
        ++number[index - 1];
    return std::string(name.substr(0, digitsStart)) + number;
}
