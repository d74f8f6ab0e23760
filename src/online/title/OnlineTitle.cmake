# The title's manager, its popups and the traced transport (part of qm_online).
target_sources(qm_online PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Popup_Intro.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Popup_Issue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Popup_Login.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Popup_Update.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TitleManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TitleTexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TracingServerTransport.cpp
)
target_link_libraries(qm_online PUBLIC qm_platform_ui qm_platform_services)
