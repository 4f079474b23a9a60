# The build folders of scripts/test.sh: one per build, side by side in one
# parent folder. A Wine prefix is over a gigabyte of Wine's own files, the
# same for every build, so a build folder's prefix is a link to the one its
# sibling builds share (../wineprefix); its tests find it through the link
# when ctest runs them alone too. A folder that has a prefix of its own
# keeps it. Source this file, then:
#
#   enter_build_folder FOLDER   makes FOLDER and its prefix's link where
#                               missing, exports BUILD_DIR as FOLDER and
#                               takes the Wine settings for it
#                               (scripts/lib/wine-env.sh)

build_folder_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

enter_build_folder() {
  export BUILD_DIR=$1
  mkdir -p "$BUILD_DIR" &&
    { [ -e "$BUILD_DIR/wineprefix" ] || [ -L "$BUILD_DIR/wineprefix" ] ||
      ln -s ../wineprefix "$BUILD_DIR/wineprefix"; } &&
    . "$build_folder_lib/wine-env.sh"
}
