#!/usr/bin/env bash
# Builds, for the web, the libraries the game links that Emscripten does not bring (Bullet,
# zlib and libzip, OpenSSL's libcrypto for the save cipher and digests), each from its Debian
# source package, into DIR/prefix. Sources come through a deb-src list of this build's own
# (the machine's apt settings are left alone); each library is built once and kept, so a
# second run does nothing.
#   tools/web_deps.sh DIR [JOBS]
set -euo pipefail
dir="$(mkdir -p "$1" && cd "$1" && pwd)"
jobs="${2:-$(nproc)}"
prefix="$dir/prefix"
mkdir -p "$dir/apt/lists/partial" "$dir/apt/cache/archives/partial" "$dir/src" "$dir/work" "$dir/stamps" "$prefix/lib" \
  "$prefix/include"
# Emscripten's JavaScript tools need Debian's Node modules when another Node comes first on PATH.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

packages=(bullet zlib libzip openssl)
apt_options=(-o "Dir::Etc::SourceList=$dir/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$dir/apt/lists" -o "Dir::Cache=$dir/apt/cache" -o APT::Sandbox::User=root)

fetch_sources() {
  local missing=0 p
  for p in "${packages[@]}"; do
    compgen -G "$dir/src/${p}_*.dsc" > /dev/null || missing=1
  done
  [ "$missing" = 0 ] && return 0
  cat > "$dir/apt/sources.list" <<'LIST'
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian-security bookworm-security main
LIST
  apt-get "${apt_options[@]}" -qq update
  (cd "$dir/src" && apt-get "${apt_options[@]}" -qq source --download-only "${packages[@]}")
}

# unpack PACKAGE: the patched Debian source tree of PACKAGE under work/, printed.
unpack() {
  local dsc tree
  dsc="$(ls "$dir/src/${1}"_*.dsc | tail -1)"
  mkdir -p "$dir/work"
  tree="$dir/work/$1"
  if [ ! -d "$tree" ]; then
    dpkg-source --no-check -x "$dsc" "$tree.tmp" > /dev/null
    mv "$tree.tmp" "$tree"
  fi
  echo "$tree"
}

done_or_build() {  # done_or_build NAME FUNCTION: runs FUNCTION once, then remembers it did
  [ -f "$dir/stamps/$1" ] && return 0
  echo "web libraries: building $1"
  # In the background so that `set -e` holds inside the build function.
  "$2" > "$dir/work/$1.log" 2>&1 &
  wait $! || { tail -30 "$dir/work/$1.log"; echo "web libraries: $1 failed"; exit 1; }
  touch "$dir/stamps/$1"
}

cmake_common=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_INSTALL_PREFIX=$prefix" -DBUILD_SHARED_LIBS=OFF
  "-DCMAKE_FIND_ROOT_PATH=$prefix")

build_zlib() {
  local tree
  tree="$(unpack zlib)"
  cd "$tree"
  CHOST=wasm32 emconfigure ./configure --static "--prefix=$prefix"
  emmake make -j"$jobs" libz.a
  emmake make install
}

build_libzip() {
  local tree
  tree="$(unpack libzip)"
  emcmake cmake -S "$tree" -B "$tree/build" "${cmake_common[@]}" -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF \
    -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
    `# CMake's type-size check misreads Emscripten's output; the sizes of wasm32:` \
    -DHAVE_SIZEOF_OFF_T=TRUE -DSIZEOF_OFF_T=8 -DHAVE_SIZEOF_SIZE_T=TRUE -DSIZEOF_SIZE_T=4 \
    "-DZLIB_INCLUDE_DIR=$prefix/include" "-DZLIB_LIBRARY=$prefix/lib/libz.a"
  cmake --build "$tree/build" -j"$jobs"
  cmake --install "$tree/build"
}

build_bullet() {
  local tree
  tree="$(unpack bullet)"
  emcmake cmake -S "$tree" -B "$tree/build" "${cmake_common[@]}" -DBUILD_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GLUT=OFF -DINSTALL_LIBS=ON \
    -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF
  cmake --build "$tree/build" -j"$jobs" --target BulletDynamics BulletCollision LinearMath
  for lib in BulletDynamics BulletCollision LinearMath; do
    cp "$(find "$tree/build/src" -name "lib$lib.a" | head -1)" "$prefix/lib/"
  done
  mkdir -p "$prefix/include/bullet"
  (cd "$tree/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
}

build_openssl() {
  local tree
  tree="$(unpack openssl)"
  cd "$tree"
  # Only libcrypto, and in it only what the game calls (AES-128-CBC, MD5, SHA digests):
  # no networking, threads, modules or public-key algorithms.
  ./Configure linux-generic32 no-asm no-threads no-shared no-pic no-dso no-engine no-sock no-ui-console no-tests \
    no-afalgeng no-async no-ssl no-tls no-dtls no-comp no-ct no-ocsp no-srp no-ts no-cms no-cmp no-srtp no-legacy \
    no-siphash no-sm2 no-sm3 no-sm4 no-whirlpool no-idea no-seed no-camellia no-aria no-bf no-cast no-des no-rc2 \
    no-rc4 no-md4 no-mdc2 no-rmd160 no-blake2 no-chacha no-poly1305 no-scrypt no-ec no-dh no-dsa no-ocb no-gost \
    no-module no-autoload-config no-stdio no-err no-filenames no-pinshared no-deprecated \
    "--prefix=$prefix" --libdir=lib CC=emcc AR=emar RANLIB=emranlib
  make -j"$jobs" build_generated libcrypto.a
  cp libcrypto.a "$prefix/lib/"
  cp -r include/openssl "$prefix/include/"
}

fetch_sources
done_or_build zlib build_zlib
done_or_build libzip build_libzip
done_or_build bullet build_bullet
done_or_build openssl build_openssl
