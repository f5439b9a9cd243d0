# The tool set's version, one place for every build tree: the native build's
# project version, the programs' --version (version/version.h, written from it),
# the main window's title, the tests and the packages.
set(CVX_VERSION 1.40.0)
# Its major and minor parts, as the main window's title shows them: "v1.40".
string(REGEX MATCH "^[0-9]+\\.[0-9]+" CVX_VERSION_SHORT "${CVX_VERSION}")
# Who publishes the tool set: the Windows programs' version resource, the
# Windows setup program and the packages.
set(CVX_PUBLISHER "The Corvatex team")
