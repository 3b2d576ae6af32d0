# Read by CPack once per generator: the .deb installs under /usr, the tar.gz unpacks into
# one folder holding bin/, lib/ and share/.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
else()
  set(CPACK_PACKAGING_INSTALL_PREFIX /)
endif()
