#pragma once
// Names for tables of behaviour cases run as parameterised tests: the letters
// and digits of the case's `what`, the only characters a test name may hold.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

template <class Case> std::string casename(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* p = info.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
}
