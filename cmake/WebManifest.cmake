# Writes manifest.json beside the built game: the byte sizes of slingparty.wasm and
# slingparty.data before any compression, which the page's progress bar counts against.
#   cmake -DDIR=<build/web> -P cmake/WebManifest.cmake
file(SIZE ${DIR}/slingparty.wasm wasm)
file(SIZE ${DIR}/slingparty.data data)
file(WRITE ${DIR}/manifest.json "{\"slingparty.wasm\": ${wasm}, \"slingparty.data\": ${data}}\n")
