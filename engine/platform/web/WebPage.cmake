# fistful_web_page(TARGET): turns an executable into the browser page: link settings, the data package
# (the resource root without the bench levels, and the fonts the game draws with, cut to the glyphs it
# bakes, preloaded into the page's file system) and the page's own files, all beside the generated
# script; then the versioned offline cache, the install manifest and icons, and a gzip and a brotli copy
# of every file for the server to send.
set(FISTFUL_WEB_DIR "${CMAKE_CURRENT_LIST_DIR}" CACHE INTERNAL "")
# Debian's python carries fontTools and brotli; a python of one's own (pyenv...) may not.
find_program(FISTFUL_WEB_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(FISTFUL_WEB_PYTHON NAMES python3)

function(fistful_web_page target)
  set(dir "${FISTFUL_WEB_DIR}")
  set(py "${FISTFUL_WEB_PYTHON}")
  get_target_property(out ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT out)
    set(out "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=268435456
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sENVIRONMENT=web,worker
    "--pre-js=${dir}/fistful-pre.js")
  if(FISTFUL_WEB_THREADS)
    # Workers started with the page: the loader thread and the kit's worker begin without a wait.
    target_link_options(${target} PRIVATE -sPTHREAD_POOL_SIZE=4)
  endif()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${dir}/fistful-pre.js")

  # The fonts: the UI's two faces and the debug overlay's monospace one.
  set(fonts)
  set(font_args)
  set(preload_fonts)
  foreach(font DejaVuSans DejaVuSans-Bold DejaVuSansMono)
    set(file "/usr/share/fonts/truetype/dejavu/${font}.ttf")
    if(EXISTS "${file}")
      list(APPEND fonts "${file}")
      list(APPEND font_args "${file}")
      list(APPEND preload_fonts "${out}/fonts/${font}.ttf@${file}")
    else()
      message(WARNING "${file} is missing (install fonts-dejavu-core): the page will draw text as blocks")
    endif()
  endforeach()
  set(font_outputs)
  foreach(entry ${preload_fonts})
    string(REGEX REPLACE "@.*" "" cut "${entry}")
    list(APPEND font_outputs "${cut}")
  endforeach()
  add_custom_command(OUTPUT ${font_outputs}
    COMMAND "${py}" "${dir}/page_files.py" fonts --out "${out}/fonts" ${font_args}
    DEPENDS ${fonts} "${dir}/page_files.py"
    COMMENT "Cutting the page's fonts to the glyphs the game bakes")

  file(GLOB_RECURSE assets CONFIGURE_DEPENDS "${FISTFUL_ASSET_ROOT}/*")
  # The bench levels (Stress*) are for scripts/bench.sh; no level table names them.
  add_custom_command(OUTPUT "${out}/fistful.data" "${out}/fistful-data.js"
    COMMAND "${py}" "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py" fistful.data --no-node
            --preload "${FISTFUL_ASSET_ROOT}@/assets" ${preload_fonts}
            --exclude "*/Levels/Stress*" --js-output=fistful-data.js
    DEPENDS ${assets} ${font_outputs}
    WORKING_DIRECTORY "${out}"
    COMMENT "Packing the resource root for the page")

  set(shell)
  foreach(file index.html fistful-page.js fistful-page.css)
    add_custom_command(OUTPUT "${out}/${file}"
      COMMAND ${CMAKE_COMMAND} -E copy "${dir}/shell/${file}" "${out}/${file}"
      DEPENDS "${dir}/shell/${file}")
    list(APPEND shell "${out}/${file}")
  endforeach()
  set(threads_flag)
  if(FISTFUL_WEB_THREADS)
    set(threads_flag --threads)
  endif()
  # Last: the version covers every file the page loads.
  add_custom_command(OUTPUT "${out}/fistful-build.json" "${out}/sw.js"
    COMMAND "${py}" "${dir}/page_files.py" finish --out "${out}" --sw-template "${dir}/shell/sw.js" ${threads_flag}
    DEPENDS ${target} "${out}/fistful.data" "${out}/fistful-data.js" ${shell} "${dir}/page_files.py"
            "${dir}/shell/sw.js"
    COMMENT "Versioning and compressing the page's files")
  add_custom_target(${target}_page ALL DEPENDS "${out}/fistful-build.json" "${out}/sw.js")
endfunction()
