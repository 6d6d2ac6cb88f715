# The pictures pelorix-artgen draws; the build compiles them in under :/assets/.
set(PELORIX_ASSETS
  close-button.png close-button-hover.png minimize-button.png minimize-button-hover.png
  message-close.png message-close-hover.png confirm-ring.png cancel-sign.png play-triangle.png
  switch-off.png switch-on.png wallpaper-0.jpg wallpaper-1.jpg desktop-design.jpg menu-glyph.png
  icon-anime.png icon-store.png icon-weather.png login-key.png padlock.png power.png
  dock-video.png dock-browser.png dock-settings.png dock-files.png context-menu.jpg
  numeral-three.png thumbnail-0.png thumbnail-1.png update-icon.png
  film.png refresh.png close-tab.png sidebar-icon.png banner-0.jpg banner-1.jpg banner-2.jpg
  anime-background.jpg weather-background.jpg)
# Each is drawn again at twice the pixels as name@2x, but the landscape.
set(PELORIX_ASSETS_2X ${PELORIX_ASSETS})
list(REMOVE_ITEM PELORIX_ASSETS_2X weather-background.jpg)
list(TRANSFORM PELORIX_ASSETS_2X REPLACE "\\.(png|jpg)$" "@2x.\\1")
list(APPEND PELORIX_ASSETS ${PELORIX_ASSETS_2X})
