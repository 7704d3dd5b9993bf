// The ways a build file can name the build tree's specification directory:
// as it is, and, where a scratch root and the build tree share an ancestor
// below "/", relatively ("../" up to that ancestor, then the rest of the
// path). Golden tests write each of them as @DATA@ (testpaths::replacePath,
// which also takes the quoted and escaped forms of a path with a blank).
#ifndef DATADIRFORMS_H
#define DATADIRFORMS_H

#include "testpaths.h"

#include <string>
#include <vector>

inline std::vector<std::string> dataDirForms(const std::string &data)
{
    std::vector<std::string> forms = { data };
    for (size_t cut = data.find('/', 1); cut != std::string::npos; cut = data.find('/', cut + 1)) {
        for (int up = 8; up >= 1; --up) {
            std::string relative;
            for (int i = 0; i < up; ++i)
                relative += "../";
            forms.push_back(relative + data.substr(cut + 1));
        }
    }
    return forms;
}

#endif // DATADIRFORMS_H
