#include "maker/window/saver_name.h"

#include <cctype>

namespace maker {

std::string NameBoxMessage(const std::string& name) {
    std::string problem = executable::NameProblem(name);
    if (problem.empty())
        return problem;
    problem[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(problem[0])));
    return problem + ".";
}

}  // namespace maker
