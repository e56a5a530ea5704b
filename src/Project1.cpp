// map2csv: writes the small global data variables of a linker map as CSV.
#include "Unit1.h"
#include "platform.h"

int main(int argc, char** argv) {
  map2csv::Platform& platform = map2csv::SystemPlatform(argc, argv);
  const std::vector<std::string> items = map2csv::SystemCommandLineItems(argc, argv);
  return map2csv::ConvertMapFile(map2csv::TakeArguments(items), platform);
}
