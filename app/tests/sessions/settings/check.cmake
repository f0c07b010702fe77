# Each flip of the gun switch is saved and reported as the "UseGun" user property, in order.
read_dump(out/gun-off.json)
expect_value("${save}" "after the first flip" OFF ShowGun)
read_dump(out/gun-on.json)
expect_value("${save}" "after the second flip" ON ShowGun)
user_properties(values UseGun)
if(NOT values STREQUAL "false;true")
  message(FATAL_ERROR "UseGun user properties: [${values}], expected [false;true]")
endif()
