# Writes sw.js and shell.js into OUT with the build's fingerprint (a hash of the program and the
# assets) in place of @BUILD@.
file(SHA256 "${OUT}/lanefire.wasm" wasm)
file(SHA256 "${OUT}/lanefire.data" data)
file(SHA256 "${OUT}/lanefire.js" js)
string(SHA256 build "${wasm}${data}${js}")
string(SUBSTRING "${build}" 0 16 BUILD)
configure_file("${SRC}/sw.js" "${OUT}/sw.js" @ONLY)
configure_file("${SRC}/shell.js" "${OUT}/shell.js" @ONLY)
