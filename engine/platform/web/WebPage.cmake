# fistful_web_page(TARGET): turns an executable into the browser page: link settings, the data package
# (the resource root and the fonts the UI names, preloaded into the page's file system) and the page's
# own files, all beside the generated script.
set(FISTFUL_WEB_DIR "${CMAKE_CURRENT_LIST_DIR}" CACHE INTERNAL "")

function(fistful_web_page target)
  set(dir "${FISTFUL_WEB_DIR}")
  get_target_property(out ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT out)
    set(out "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=268435456
    # Workers started with the page: the loader thread and the kit's worker begin without a wait.
    -sPTHREAD_POOL_SIZE=4
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sENVIRONMENT=web,worker
    "--pre-js=${dir}/fistful-pre.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${dir}/fistful-pre.js")

  file(GLOB_RECURSE assets CONFIGURE_DEPENDS "${FISTFUL_ASSET_ROOT}/*")
  set(preload "${FISTFUL_ASSET_ROOT}@/assets")
  set(fonts)
  foreach(font DejaVuSans DejaVuSans-Bold DejaVuSansMono)
    set(file "/usr/share/fonts/truetype/dejavu/${font}.ttf")
    if(EXISTS "${file}")
      list(APPEND preload "${file}@${file}")
      list(APPEND fonts "${file}")
    else()
      message(WARNING "${file} is missing (install fonts-dejavu-core): the page will draw text as blocks")
    endif()
  endforeach()
  add_custom_command(OUTPUT "${out}/fistful.data" "${out}/fistful-data.js"
    COMMAND python3 "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py" fistful.data --preload ${preload}
            --js-output=fistful-data.js
    DEPENDS ${assets} ${fonts}
    WORKING_DIRECTORY "${out}"
    COMMENT "Packing the resource root for the page")
  set(shell)
  foreach(file index.html fistful-page.js fistful-page.css)
    add_custom_command(OUTPUT "${out}/${file}"
      COMMAND ${CMAKE_COMMAND} -E copy "${dir}/shell/${file}" "${out}/${file}"
      DEPENDS "${dir}/shell/${file}")
    list(APPEND shell "${out}/${file}")
  endforeach()
  add_custom_target(${target}_page ALL DEPENDS "${out}/fistful.data" "${out}/fistful-data.js" ${shell})
endfunction()
