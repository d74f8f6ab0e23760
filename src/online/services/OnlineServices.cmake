# The game's wrappers of the phone services (sign-in, rewarded ads, push and local
# notifications, analytics, review, share, web view, safe area), part of qm_online.
find_package(OpenSSL REQUIRED)
target_sources(qm_online PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AdManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AdManagerText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AdXManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnalyticsManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AppleSignInManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GeneralShareManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GoogleSignInManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IdentityUserState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OnlineAccountServices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PushManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReviewManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServicesSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UpdateSafeArea.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebView.cpp
)
target_link_libraries(qm_online PUBLIC qm_platform_services qm_platform_render PRIVATE OpenSSL::Crypto)
