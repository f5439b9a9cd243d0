# The tool set's version, one place for every build tree: the native build's
# project version, the programs' --version and the packages.
# The main window's title says "v1.40": this is that version, so that every place
# a user sees one agrees.
set(CVX_VERSION 1.40.0)
# Who publishes the tool set: the Windows programs' version resource, the
# Windows setup program and the packages.
set(CVX_PUBLISHER "The Corvatex team")
