# The hardening Debian builds packages with (dpkg-buildflags with hardening=+all): fortified
# libc calls, the strong stack protector, format checks, a position-independent executable, and a
# read-only relocation table bound at start-up. On in Release builds, which `make package` makes;
# a packager whose own flags already hold these may turn it off.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  set(golf_hardening_default ON)
else()
  set(golf_hardening_default OFF)
endif()
option(GOLF_HARDENING "Build with Debian's hardening flags" ${golf_hardening_default})

if(GOLF_HARDENING)
  # Fortify needs the optimiser; Release has it. Undefined first, for a compiler that sets it.
  add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat
                      -Werror=format-security)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
