#include "shell/employer_context.hpp"

#include "shell/config_keys.hpp"
#include "store/file_io.hpp"

namespace ber::shell {

IniFile EmployerContext::ini() const {
    return IniFile(store::resolve_case_insensitive(adat_konyvtar, cfg::kIniFileName));
}

}  // namespace ber::shell
