# cmake -DTEMPLATE=sw.js -DOUTPUT=site/sw.js -DFILES="a;b;..." -P site_version.cmake
# Writes the service worker with the digest of the site's files as its version: a new build
# that changes any of them is a new version, whose files replace the old ones in the cache.
set(digests "")
foreach(name ${FILES})
  file(SHA256 ${name} digest)
  string(APPEND digests "${digest}\n")
endforeach()
string(SHA256 JUEGO_SITE_VERSION "${digests}")
string(SUBSTRING ${JUEGO_SITE_VERSION} 0 16 JUEGO_SITE_VERSION)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
