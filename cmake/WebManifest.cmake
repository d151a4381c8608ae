# Writes beside the built game what the page needs besides the game itself:
# - download-sizes.json: the byte sizes of slingparty.wasm and slingparty.data before any
#   compression, which the page's loading bar counts against;
# - service-worker.js: web/service-worker.js with the build's version (a hash of every file it
#   keeps for offline play) and the list of those files, so that each new build is a new worker.
#   cmake -DDIR=<build/web> -DSOURCE=<source dir> -P cmake/WebManifest.cmake
file(SIZE ${DIR}/slingparty.wasm wasm)
file(SIZE ${DIR}/slingparty.data data)
file(WRITE ${DIR}/download-sizes.json "{\"slingparty.wasm\": ${wasm}, \"slingparty.data\": ${data}}\n")
file(REMOVE ${DIR}/manifest.json)  # its old name

# What the game needs offline: the page, its scripts and styles, the game, the manifests and the
# icons. scripts/serve-web serves these (and the worker).
set(files index.html page.js page.css download-sizes.json slingparty.js slingparty.wasm slingparty.data
          slingparty.webmanifest icons/icon-192.png icons/icon-512.png)
set(hashes "")
set(listed "")
foreach(f IN LISTS files)
  file(SHA256 ${DIR}/${f} hash)
  string(APPEND hashes "${f} ${hash}\n")
  string(APPEND listed "'${f}', ")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 version)
file(READ ${SOURCE}/web/service-worker.js worker)
string(REPLACE "@SP_BUILD_VERSION@" "${version}" worker "${worker}")
string(REPLACE "@SP_BUILD_FILES@" "${listed}" worker "${worker}")
# Written only when it changes, so an unchanged build keeps its worker (and the browser its cache).
set(out ${DIR}/service-worker.js)
set(old "")
if(EXISTS ${out})
  file(READ ${out} old)
endif()
if(NOT old STREQUAL worker)
  file(WRITE ${out} "${worker}")
endif()
