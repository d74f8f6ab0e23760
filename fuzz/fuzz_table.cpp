// A table asset: loaded alone (strictly, as the table tool does), then the table check.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/tables/JsonData_Total.hpp"
#include "foundation/tables/TableCheck.hpp"
#include "foundation/tables/TableLoader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::TextAsset asset{"Table_Fuzz", std::string(reinterpret_cast<const char*>(data), size)};
    qm::TableLoadOptions options;
    options.requireEveryTable = false;
    options.strictColumns = true;
    const auto result = qm::LoadTableSet({asset}, options);
    if (result.ok()) qm::CheckTableSet(*result.tables);
    return 0;
}
